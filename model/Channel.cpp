// The channel: placeholders of the required texts, construction.
#include <string>

#include <corvane/model/Channel.h>
#include <corvane/model/CorvaneConst.h>

namespace corvane {

namespace {

// The stored text, or the placeholder when it holds nothing but spaces and
// control characters. The stored text itself is never trimmed.
std::string RequiredText(const std::string& stored, const char* placeholder)
{
    return IsBlankText(stored) ? std::string(placeholder) : stored;
}

} // namespace

std::string TRSSChannelReq::Title() const { return RequiredText(Title_, Const::PlaceholderTitle); }
std::string TRSSChannelReq::Link() const { return RequiredText(Link_, Const::PlaceholderLink); }
std::string TRSSChannelReq::Desc() const { return RequiredText(Desc_, Const::PlaceholderDescription); }

std::string TRSSImageReq::URL() const { return RequiredText(URL_, Const::PlaceholderUrl); }
std::string TRSSImageReq::Title() const { return RequiredText(Title_, Const::PlaceholderTitle); }
std::string TRSSImageReq::Link() const { return RequiredText(Link_, Const::PlaceholderLink); }

TRSSChannelOpt::TRSSChannelOpt() : Categories_(this),
                                   Docs_(Const::DefaultDocs) {}

} // namespace corvane
