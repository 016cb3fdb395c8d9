// The stored form: objects with their published properties in the classic text
// form of component libraries, written through the getters and read back
// through the setters.
//
//   object Form1: TForm1
//     Left = 76
//     Caption = 'Form1'
//     OnShow = FormShow
//     object Corvane: TCorvane
//       Channel.Required.Title = 'Tilvox RSS'
//       Channel.Optional.SkipHours.h01 = True
//       Items = <
//         item
//           Title = 'Test'
//         end>
//     end
//   end
//
// Sub-objects are written by dotted path, collections as `Name = <` with one
// `item` ... `end` per item (`Name = <>` when empty). Empty texts and empty
// identifiers are not written, nor a Boolean marked DefaultFalse while false
// (an enumeration so marked while it holds its first value);
// every other value is. Strings are quoted ('it''s'), with control characters
// as #NN codes outside the quotes ('a'#13#10'b'); other bytes, UTF-8 included,
// are written as they are. Floats are written in the shortest form that reads
// back to the same double, locale-independent.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <corvane/platform/CorvaneExport.h>
#include <corvane/platform/Persistent.h>

namespace corvane {

/// One object of a stored form: its name and class, the object whose published
/// properties are written (none when null) and the objects it owns, written
/// nested after its properties.
struct CORVANE_EXPORT TStoredObject {
    std::string Name;                    ///< an identifier: "Form1", "Corvane1"
    std::string ClassName;               ///< an identifier: "TForm1", "TCorvane"
    const TPersistent* Object = nullptr; ///< whose published properties are written; none when null
    std::vector<TStoredObject> Children; ///< written nested, after the properties
};

/// The text of root and its children, two spaces of indent per level, each line
/// ended by "\n". Values come from the getters, so a blank required text is
/// stored as its placeholder ("URL Required"). Raises EConvertError for a value
/// that has no stored form: a name, class name or identifier value that is not
/// an identifier, or an enumeration ordinal or set bit without a name.
CORVANE_EXPORT std::string WriteObjectText(const TStoredObject& root);

/// Gives the object to fill for an `object name: className` line; path holds
/// the names of the enclosing objects, outermost first (empty for the root).
/// Returning null makes the read fail with "Line N: unknown object 'name: class'".
using TObjectResolver = std::function<TPersistent*(const std::vector<std::string>& path, std::string_view name,
                                                   std::string_view className)>;

/// Reads a stored form: each value goes through its setter in the stored order
/// (so change flags rise as if the owner had set it), each `item` is created by
/// its collection's AddItem(). Names, keywords, True/False and value names match
/// ignoring ASCII letter case, line breaks may be LF, CR LF or CR, and strings
/// may be joined by '+'. Raises EReadError "Line N: ..." for a text that is not
/// a stored form of the resolved objects (unknown object or property, a value
/// of the wrong kind, an unknown value name, an unterminated string, a missing
/// `end` or `>`, nesting deeper than 64 levels); what was applied before the
/// failure stays applied. Exceptions of the resolver and the setters pass
/// through unchanged.
CORVANE_EXPORT void ReadObjectText(std::string_view text, const TObjectResolver& resolve);

/// Reads the stored form of a single object, whatever its name and class, into
/// obj; a nested object fails as unknown.
CORVANE_EXPORT void ReadObjectText(std::string_view text, TPersistent& obj);

} // namespace corvane
