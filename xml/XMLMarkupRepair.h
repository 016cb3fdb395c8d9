// The slips of feed generators that a lenient load mends in the markup, in
// one pass over the text once the source check has failed on it: a bare "&"
// becomes "&amp;"; C0 controls that XML 1.0 forbids are dropped; a reference
// to an undeclared HTML 4 entity becomes its character, one to another
// undeclared name stays as its text; entities of the internal subset are
// expanded (within EntityExpansionBudget and EntityNestingLimit), external
// ones are left out and never read; a namespace prefix that no declaration
// binds gets a declaration on the root element. Line breaks are kept where
// they were, so that lines of the mended text are those of the file.
// Everything else is passed through as it was, for the check to fail on.
#pragma once

#include <corvane/xml/XMLBuffer.h>
#include <corvane/xml/XMLSourceRepair.h>

namespace corvane::xml {

// Mends the text and appends what it mended to repairs.Mends; false when it
// found nothing to mend (the text is as it was). Raises EDOMParseError when
// the entities' expansion goes past its limits, or a reference is recursive.
// `namespaceOf` may be null: every unbound prefix then gets a namespace of
// UnboundPrefixNamespace.
bool RepairMarkup(TTextBuffer& text, TSourceRepairs& repairs, TPrefixNamespace namespaceOf);

} // namespace corvane::xml
