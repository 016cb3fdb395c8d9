// Fetches a feed once, as a poller would on each round: poll_feed URL [ETAG [LAST-MODIFIED]]
// prints the channel title and item count, or "not modified", then the
// validators to pass next time.
#include <cstdio>

#include <corvane/corvane.h>
#include <corvane/fetch/Fetch.h>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: poll_feed URL [ETAG [LAST-MODIFIED]]\n");
        return 2;
    }
    corvane::TFetchOptions options;
    if (argc > 2) options.ETag = argv[2];
    if (argc > 3) options.LastModified = argv[3];
    try {
        corvane::TCorvane feed;
        const corvane::TFetchResult result = corvane::LoadFromURL(feed, argv[1], options);
        if (result.NotModified) std::printf("not modified\n");
        else std::printf("%s: %d items\n", feed.Channel().Required().Title().c_str(), feed.Items().Count());
        if (result.PermanentRedirect) std::printf("moved for good to %s\n", result.URL.c_str());
        std::printf("ETag: %s\nLast-Modified: %s\n", result.ETag.c_str(), result.LastModified.c_str());
    } catch (const corvane::Exception& e) {
        std::fprintf(stderr, "%s: %s\n", e.ClassName(), e.what());
        return 1;
    }
    return 0;
}
