// Constant texts of the fetch library: the messages of EFetchError, with
// Format's patterns.
#pragma once

namespace corvane::FetchMsg {

// EFetchError's constructor fills this in, so the other reasons here are fragments that must read
// well after the colon.
inline constexpr const char* MsgCannotFetch = "Cannot fetch %s: %s"; // URL, reason
inline constexpr const char* HttpStatus = "HTTP %ld";
// Used when the answer brought a reason phrase or StandardReason knows one; otherwise HttpStatus
// stands alone.
inline constexpr const char* HttpStatusReason = "HTTP %ld %s";
inline constexpr const char* TooManyRedirects = "more than %ld redirects";
// The scheme arrives in lower case and without its colon, which the pattern supplies.
inline constexpr const char* RedirectedToScheme = "redirected to a %s: URL";
inline constexpr const char* LargerThan = "larger than %s";
// The duration is already text with its unit: 30000 ms arrives as "30 s".
inline constexpr const char* TimedOut = "timed out after %s";
// Chosen over TimedOut only if nothing was connected or sent and ConnectTimeout is shorter than
// Timeout.
inline constexpr const char* NoConnection = "no connection within %s";
inline constexpr const char* UnsendableHeader = "the %s to send holds a control character";
inline constexpr const char* NotPositive = "the %s must be positive";
inline constexpr const char* Negative = "the %s must not be negative";
inline constexpr const char* NulInFileName = "the %s holds a NUL character";
inline constexpr const char* NotModifiedUnasked =
    "the server answered 304 Not Modified to a request without validators";
// Wraps a finished reason, and the result goes into MsgCannotFetch in turn.
inline constexpr const char* AfterRedirect = "%s (after a redirect to %s)"; // reason, URL
// Of TFetchResult::Warnings.
inline constexpr const char* DroppedHeader = "the %s received holds a control character and was dropped";
inline constexpr const char* NoLibcurl = "libcurl cannot be initialised";
inline constexpr const char* NoHandle = "libcurl cannot make a handle";
inline constexpr const char* OptionRefused = "libcurl refused an option";
inline constexpr const char* OutOfMemory = "out of memory";

// Durations and sizes in the messages.
inline constexpr const char* Seconds = "%g s";
// Only for exact multiples: 16777216 gives "16 MiB", 2048 gives "2 KiB", but 1536 stays "1536
// bytes".
inline constexpr const char* MiB = "%zu MiB";
inline constexpr const char* KiB = "%zu KiB";
inline constexpr const char* Bytes = "%zu bytes";

} // namespace corvane::FetchMsg

// The poller and its store.
namespace corvane::PollMsg {

inline constexpr const char* NotHttpURL = "not an http or https URL";
inline constexpr const char* CannotOpenStore = "Cannot open the poll store %s: %s"; // file, reason
inline constexpr const char* StoreFailed = "The poll store %s failed: %s";          // file, reason
// Both arguments are ints, the store's schema first; swapping them would reverse the meaning.
inline constexpr const char* NewerSchema = "its schema %d is newer than this program's %d";
inline constexpr const char* NoWAL = "it cannot be put in WAL mode";
inline constexpr const char* NotAStore = "it holds tables but no poll store";
// The leading space keeps the note apart from text placed before it.
inline constexpr const char* UserAgentNote = " (feed poller)";
inline constexpr const char* UserAgentContact = " (feed poller; +%s)"; // contact URL

} // namespace corvane::PollMsg
