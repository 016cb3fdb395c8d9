// A checker for the part of JSON Schema (draft-07) that the JSON Feed
// schema fixture uses: type, const, enum, required, properties,
// patternProperties, additionalProperties, items, anyOf, minLength,
// minimum, $ref to "#/definitions/NAME", and the formats "uri" (an absolute
// URI: a scheme and a colon) and "date-time" (RFC 3339). Every fault is
// returned with the path of the value, so a test shows them all at once.
#pragma once

#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace corvane::test {

// Checks a JSON value by walking it together with the schema and gathering the faults as text.
// Faults starts the walk at the path "$"; Check resolves a reference, tests the keywords that suit
// the value's kind, and calls itself for members and elements with a longer path. These calls
// append to one shared list, except under anyOf, where each alternative gets a list of its own.
// The schema stays unchanged after construction, so one checker can serve many values.
class TJSONSchemaCheck {
public:
    explicit TJSONSchemaCheck(nlohmann::json schema) : Schema_(std::move(schema)) {}

    // An empty result means that no fault was found; otherwise the faults stand in the order of
    // the walk.
    std::vector<std::string> Faults(const nlohmann::json& value) const
    {
        std::vector<std::string> faults;
        Check(Schema_, value, "$", faults);
        return faults;
    }

private:
    // A whole number such as 3 passes both as "number" and as "integer". An unknown type name
    // matches nothing, so Check reports it as a type fault.
    static bool HasType(const nlohmann::json& v, const std::string& type)
    {
        if (type == "object") return v.is_object();
        if (type == "array") return v.is_array();
        if (type == "string") return v.is_string();
        if (type == "number") return v.is_number();
        if (type == "integer") return v.is_number_integer();
        if (type == "boolean") return v.is_boolean();
        if (type == "null") return v.is_null();
        return false;
    }

    // A format other than the two known here passes. The patterns are static because compiling a
    // std::regex is costly.
    static bool HasFormat(const std::string& text, const std::string& format)
    {
        static const std::regex uri(R"(^[A-Za-z][A-Za-z0-9+.\-]*:[^\s]*$)");
        // The zone is required: "2024-01-31T10:00:00Z" matches, the same text without the Z does
        // not. Second 60 is let through for leap seconds.
        static const std::regex dateTime(
            R"(^\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])[Tt]([01]\d|2[0-3]):[0-5]\d:([0-5]\d|60)(\.\d+)?([Zz]|[+\-]([01]\d|2[0-3]):[0-5]\d)$)");
        if (format == "uri") return std::regex_match(text, uri);
        if (format == "date-time") return std::regex_match(text, dateTime);
        return true;
    }

    // Returns a reference into Schema_ or the argument itself, so nothing is copied. Keywords
    // beside a $ref are ignored, as only the definition is returned.
    const nlohmann::json& Resolve(const nlohmann::json& schema) const
    {
        if (!schema.is_object() || !schema.contains("$ref")) return schema;
        const std::string ref = schema["$ref"];
        const std::string prefix = "#/definitions/";
        // Cuts the prefix by its length, 14 characters, so "#/definitions/Item" gives "Item". The
        // reference must start with that prefix and name an existing definition, since a const
        // lookup cannot add a missing key.
        return Schema_["definitions"][ref.substr(prefix.size())];
    }

    void Check(const nlohmann::json& schemaIn, const nlohmann::json& v, const std::string& path,
               std::vector<std::string>& faults) const
    {
        const nlohmann::json& schema = Resolve(schemaIn);
        const auto fault = [&](const std::string& what) { faults.push_back(path + ": " + what); };
        if (schema.contains("type")) {
            bool any = false;
            if (schema["type"].is_array()) {
                // With a list, one matching type is enough: null passes ["string", "null"].
                for (const auto& t : schema["type"]) any = any || HasType(v, t);
            } else {
                any = HasType(v, schema["type"]);
            }
            // Ends the check of this value, as further faults would only follow from the wrong
            // type; the other keywords report and go on.
            if (!any) return fault("is not of type " + schema["type"].dump());
        }
        if (schema.contains("const") && v != schema["const"]) fault("is not " + schema["const"].dump());
        if (schema.contains("enum") && std::find(schema["enum"].begin(), schema["enum"].end(), v) == schema["enum"].end())
            fault("is none of " + schema["enum"].dump());
        if (v.is_string()) {
            const std::string text = v;
            if (schema.contains("minLength") && text.size() < schema["minLength"].get<std::size_t>()) fault("is too short");
            if (schema.contains("format") && !HasFormat(text, schema["format"])) fault("is no " + schema["format"].get<std::string>());
        }
        // The bound itself is allowed: with a minimum of 0, 0 passes and -1 is a fault.
        if (v.is_number() && schema.contains("minimum") && v.get<double>() < schema["minimum"].get<double>())
            fault("is below " + schema["minimum"].dump());
        if (schema.contains("anyOf")) {
            bool one = false;
            for (const auto& alternative : schema["anyOf"]) {
                // Faults of a failed alternative stay in this list and are dropped, so a value
                // that fits another one is not blamed for them. If none fits, a single fault is
                // reported for the whole anyOf.
                std::vector<std::string> inner;
                Check(alternative, v, path, inner);
                one = one || inner.empty();
            }
            if (!one) fault("matches none of anyOf");
        }
        if (v.is_object()) {
            if (schema.contains("required"))
                for (const auto& key : schema["required"])
                    if (!v.contains(key.get<std::string>())) fault("lacks \"" + key.get<std::string>() + "\"");
            for (const auto& [key, member] : v.items()) {
                // Set by a named property or a matching pattern; additionalProperties applies only
                // to keys that neither covers.
                bool matched = false;
                if (schema.contains("properties") && schema["properties"].contains(key)) {
                    matched = true;
                    Check(schema["properties"][key], member, path + "." + key, faults);
                }
                if (schema.contains("patternProperties"))
                    for (const auto& [pattern, sub] : schema["patternProperties"].items())
                        if (std::regex_search(key, std::regex(pattern))) {
                            matched = true;
                            Check(sub, member, path + "." + key, faults);
                        }
                if (!matched && schema.contains("additionalProperties")) {
                    // False forbids the key and an object is a schema for the member; true lets
                    // the member pass unchecked.
                    const nlohmann::json& additional = schema["additionalProperties"];
                    if (additional.is_boolean() && !additional.get<bool>()) fault("has \"" + key + "\", which is not allowed");
                    else if (additional.is_object()) Check(additional, member, path + "." + key, faults);
                }
            }
        }
        // One schema serves all elements, and an empty array passes. The index goes into the path,
        // so a fault in the third element of "items" starts with "$.items[2]".
        if (v.is_array() && schema.contains("items"))
            for (std::size_t i = 0; i < v.size(); ++i) Check(schema["items"], v[i], path + "[" + std::to_string(i) + "]", faults);
    }

    nlohmann::json Schema_;
};

} // namespace corvane::test
