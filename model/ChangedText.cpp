/*
 * Tells setters whether a text really changed, so equal text raises no flag.
 */
#include <string>
#include <utility>

#include <corvane/model/ChangedText.h>

namespace corvane {

bool StoreIfChanged(std::string& field, std::string& value)
{
    // Setting "" on an empty field stops here.
    if (value == field) return false;
    field = std::move(value);
    return true;
}

} // namespace corvane
