// JSON text written as it is produced, for the JSON Feed save: a model of
// 10^4 items goes out at the speed of the RSS 2.0 save, with no tree built
// in between. Every string is checked as the XML saves check their texts
// (the model's texts are XML 1.0 text in every format), so a feed that
// cannot be saved as RSS 2.0 cannot be saved as JSON Feed either.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class TJSONText {
public:
    // With `indent`, two spaces a level and a line for each member.
    TJSONText(std::string& out, bool indent) : Out_(out),
                                               Indent_(indent) {}

    void BeginObject() { Begin('{'); }
    void EndObject() { End('}'); }
    void BeginArray() { Begin('['); }
    void EndArray() { End(']'); }
    // The key of the next member of the open object: one of the format's own,
    // or an XML name (of an extension element or attribute), which holds
    // nothing that JSON would escape.
    void Key(std::string_view key);
    // A key of any text (a member's name that a JSON Feed was read with),
    // checked as a string is and escaped.
    void EscapedKey(std::string_view key);
    // A string, checked; a fault raises EXMLDocError naming `owner`.
    void String(std::string_view owner, std::string_view text);
    void Number(std::int64_t number);
    // A JSON value that is known to be valid, written as it is.
    void Raw(std::string_view json);

    // Key and String together.
    void Member(std::string_view key, std::string_view text)
    {
        Key(key);
        String(key, text);
    }

private:
    void Begin(char bracket);
    void End(char bracket);
    void BeforeValue();
    void NewLine();
    void PutEscaped(std::string_view text);

    std::string& Out_;
    bool Indent_;
    bool AfterKey_ = false;
    std::vector<char> First_; // per open object or array: nothing in it yet
};

} // namespace corvane
