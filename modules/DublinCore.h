// Dublin Core elements of the channel or an item: dc:creator, dc:date,
// dc:subject, dc:rights, dc:language.
#pragma once

#include <optional>

#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/modules/ModuleView.h>
#include <corvane/platform/CorvaneExport.h>
#include <corvane/platform/DateTime.h>

namespace corvane {

/// Reads the Dublin Core elements; a missing one reads "".
class CORVANE_EXPORT TDublinCoreView : public TModuleView {
public:
    /// A view of the dc: elements of extensions.
    explicit TDublinCoreView(const TExtensionElements& extensions) noexcept : TModuleView(extensions, Namespaces::DublinCore) {}
    /// dc:creator, the author of an item.
    std::string Creator() const { return TextOf("creator"); }
    ///@{
    /// dc:date as written, and as a moment in UTC when it is W3C-DTF.
    std::string DateText() const { return TextOf("date"); }
    std::optional<TDateTime> Date() const;
    ///@}
    ///@{
    /// dc:subject, dc:rights and dc:language.
    std::string Subject() const { return TextOf("subject"); }
    std::string Rights() const { return TextOf("rights"); }
    std::string Language() const { return TextOf("language"); }
    ///@}
};

/// Each setter replaces the text of the first element of its name (adding
/// one); "" removes them all.
class CORVANE_EXPORT TDublinCore : public TDublinCoreView, private TModuleEditor {
public:
    /// An editor of the dc: elements of extensions.
    explicit TDublinCore(TExtensionElements& extensions) noexcept
        : TDublinCoreView(extensions),
          TModuleEditor(extensions, Namespaces::DublinCore, "dc")
    {
    }
    /// dc:creator.
    void SetCreator(std::string creator) { SetTextOf("creator", std::move(creator)); }
    /// Written as W3C-DTF in UTC ("2026-03-14T08:30:00Z").
    void SetDate(TDateTime utc);
    ///@{
    /// dc:subject, dc:rights and dc:language.
    void SetSubject(std::string subject) { SetTextOf("subject", std::move(subject)); }
    void SetRights(std::string rights) { SetTextOf("rights", std::move(rights)); }
    void SetLanguage(std::string language) { SetTextOf("language", std::move(language)); }
    ///@}
};

} // namespace corvane
