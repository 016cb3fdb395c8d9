#include "tools/FeedIO.h"

#include <iostream>

namespace corvane::tool {

void LoadInput(TCorvane& feed, const std::string& input)
{
    if (input == StandardStream) feed.LoadFromStream(std::cin);
    else feed.LoadFromFile(input);
}

void SaveOutput(TCorvane& feed, const std::string& output)
{
    if (output == StandardStream) feed.SaveToStream(std::cout);
    else feed.SaveToFile(output);
}

} // namespace corvane::tool
