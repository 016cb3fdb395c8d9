// Builds a small feed and saves it: build_feed OUTPUT
#include <cstdio>

#include <corvane/corvane.h>

// Exits with 2 for a wrong argument count, 1 when the library raises and 0 once the feed is saved.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: build_feed OUTPUT\n");
        return 2;
    }
    try {
        corvane::TCorvane feed;
        feed.Channel().Required().SetTitle("Example News");
        feed.Channel().Required().SetLink("https://news.example/");
        feed.Channel().Required().SetDesc("What happened today");
        // Held by reference, so the setters below fill the item inside feed, which SaveToFile then
        // writes.
        corvane::TRSSItem& item = feed.Items().Add();
        item.SetTitle("Hello, world");
        item.SetLink("https://news.example/hello");
        feed.SaveToFile(argv[1]);
    } catch (const corvane::Exception& e) {
        std::fprintf(stderr, "%s: %s\n", e.ClassName(), e.what());
        return 1;
    }
    return 0;
}
