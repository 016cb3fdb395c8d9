// The export and import demonstration that the main form runs when it is first
// shown, kept apart from the window so that it can run without one.
#pragma once

#include <functional>
#include <string>

#include <corvane/component/Corvane.h>

namespace corvane {

// Points a pane at a URL; returns before the pane has loaded it.
using TNavigate = std::function<void(const std::string& url)>;

// Adds two channel categories and four items to feed, saves it to firstFile,
// shows that file through showFirst, loads it back, saves the result to
// secondFile and shows that through showSecond. The files are replaced. Any
// exception ends the sequence at its step and reaches the caller; the later
// steps do not run. References into feed's model do not survive the call.
void RunDemonstration(TCorvane& feed, const std::string& firstFile, const std::string& secondFile,
                      const TNavigate& showFirst, const TNavigate& showSecond);

// A new random (version 4) GUID in its 38-character registry form,
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case hexadecimal digits.
std::string NewGUIDText();

// The file:// URL of fileName, taken relative to the working directory when it
// is not absolute. Raises EConvertError for a name that has no URL.
std::string FileURL(const std::string& fileName);

} // namespace corvane
