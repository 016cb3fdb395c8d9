// Loads a feed and prints its items: print_items FEED
#include <cstdio>

#include <corvane/corvane.h>

// The exit status tells a caller what happened: 2 for wrong usage, 1 for a library exception, 0
// after printing.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: print_items FEED\n");
        return 2;
    }
    try {
        corvane::TCorvane feed;
        // A failed load jumps to the handler, so nothing reaches stdout unless the document
        // loaded.
        feed.LoadFromFile(argv[1]);
        std::printf("%s\n", feed.Channel().Required().Title().c_str());
        for (const corvane::TRSSItem& item : feed.Items())
            std::printf("- %s <%s>\n", item.Title().c_str(), item.Link().c_str());
    } catch (const corvane::Exception& e) {
        std::fprintf(stderr, "%s: %s\n", e.ClassName(), e.what());
        return 1;
    }
    return 0;
}
