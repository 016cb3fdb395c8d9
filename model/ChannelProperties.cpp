// The published properties of the channel and its parts, in published order.
// The stored form writes and restores them through these descriptors.
#include <span>
#include <vector>

#include <corvane/model/Category.h>
#include <corvane/model/Channel.h>
#include <corvane/model/Cloud.h>
#include <corvane/model/Image.h>
#include <corvane/model/Languages.h>
#include <corvane/model/SkipLists.h>
#include <corvane/model/TextInput.h>
#include <corvane/platform/Published.h>

namespace corvane {

using Props = std::vector<TPublishedProperty>;

// The getters published here are the ones that substitute placeholders. A channel with a blank
// stored title therefore yields "Title Required", and once SetTitle is given that text it becomes
// the stored title, so IsTitleBlank turns false.
std::span<const TPublishedProperty> TRSSChannelReq::PublishedProperties() const
{
    using C = TRSSChannelReq;
    // Built on the first call and kept until the program ends, so the returned span stays valid
    // for the caller; a vector local to the call would leave it dangling. One table serves all
    // objects of the class, because an entry names member functions and holds no object. The other
    // tables here follow the same pattern.
    static const Props props{
        Publish::Text<&C::Title, &C::SetTitle>("Title"),
        Publish::Text<&C::Link, &C::SetLink>("Link"),
        Publish::Text<&C::Desc, &C::SetDesc>("Desc"),
    };
    return props;
}

std::span<const TPublishedProperty> TRSSImageReq::PublishedProperties() const
{
    using C = TRSSImageReq;
    static const Props props{
        Publish::Text<&C::URL, &C::SetURL>("URL"),
        Publish::Text<&C::Title, &C::SetTitle>("Title"),
        Publish::Text<&C::Link, &C::SetLink>("Link"),
    };
    return props;
}

std::span<const TPublishedProperty> TRSSImageOpt::PublishedProperties() const
{
    using C = TRSSImageOpt;
    static const Props props{
        Publish::Integer<&C::Width, &C::SetWidth>("Width"),
        Publish::Integer<&C::Height, &C::SetHeight>("Height"),
        Publish::Text<&C::Description, &C::SetDescription>("Description"),
    };
    return props;
}

std::span<const TPublishedProperty> TRSSImage::PublishedProperties() const
{
    using C = TRSSImage;
    // The two lambdas hand out the image's own parts by reference, so a restore fills the parts
    // that already exist instead of putting new ones in their place.
    static const Props props{
        // Always stored, unlike the other Include switches.
        Publish::Boolean<&C::Include, &C::SetInclude>("Include", false),
        Publish::Object<C>("Required", [](C& o) -> TPersistent& { return o.Required(); }),
        Publish::Object<C>("Optional", [](C& o) -> TPersistent& { return o.Optional(); }),
    };
    return props;
}

// Values come back through the ordinary setters, so their rules apply to a restore too: SetPort
// turns -5 into 1 and has no upper limit, while the texts are taken unchanged.
std::span<const TPublishedProperty> TRSSCloud::PublishedProperties() const
{
    using C = TRSSCloud;
    // The last argument of Boolean says whether false is left out. With true, a cloud that is
    // switched off stores no Include entry, and a restored one relies on the member's initial
    // false.
    static const Props props{
        Publish::Text<&C::Domain, &C::SetDomain>("Domain"),
        Publish::Integer<&C::Port, &C::SetPort>("Port"),
        Publish::Text<&C::Path, &C::SetPath>("Path"),
        Publish::Text<&C::RegisterProcedure, &C::SetRegisterProcedure>("RegisterProcedure"),
        Publish::Text<&C::Protocol, &C::SetProtocol>("Protocol"),
        Publish::Boolean<&C::Include, &C::SetInclude>("Include", true),
    };
    return props;
}

std::span<const TPublishedProperty> TRSSTextInput::PublishedProperties() const
{
    using C = TRSSTextInput;
    // The order of the entries is the published order, so moving one changes the sequence of the
    // stored form. Include comes last here and in the cloud, but first in the image.
    static const Props props{
        Publish::Text<&C::Title, &C::SetTitle>("Title"),
        Publish::Text<&C::Description, &C::SetDescription>("Description"),
        Publish::Text<&C::TextInputName, &C::SetTextInputName>("TextInputName"),
        Publish::Text<&C::Link, &C::SetLink>("Link"),
        Publish::Boolean<&C::Include, &C::SetInclude>("Include", true),
    };
    return props;
}

std::span<const TPublishedProperty> TRSSChannelCategory::PublishedProperties() const
{
    using C = TRSSChannelCategory;
    static const Props props{
        Publish::Text<&C::Category, &C::SetCategory>("Category"),
        Publish::Text<&C::Domain, &C::SetDomain>("Domain"),
    };
    return props;
}

// Each hour is a switch of its own and passes true, so an hour that is off leaves no entry. With
// only hours 1 and 0 set, the stored form holds h01 and then h00.
std::span<const TPublishedProperty> TRSSChannelSkipHours::PublishedProperties() const
{
    using C = TRSSChannelSkipHours;
    // Hour 0 comes last, after 23.
    static const Props props{
        Publish::Boolean<&C::h01, &C::Seth01>("h01", true),
        Publish::Boolean<&C::h02, &C::Seth02>("h02", true),
        Publish::Boolean<&C::h03, &C::Seth03>("h03", true),
        Publish::Boolean<&C::h04, &C::Seth04>("h04", true),
        Publish::Boolean<&C::h05, &C::Seth05>("h05", true),
        Publish::Boolean<&C::h06, &C::Seth06>("h06", true),
        Publish::Boolean<&C::h07, &C::Seth07>("h07", true),
        Publish::Boolean<&C::h08, &C::Seth08>("h08", true),
        Publish::Boolean<&C::h09, &C::Seth09>("h09", true),
        Publish::Boolean<&C::h10, &C::Seth10>("h10", true),
        Publish::Boolean<&C::h11, &C::Seth11>("h11", true),
        Publish::Boolean<&C::h12, &C::Seth12>("h12", true),
        Publish::Boolean<&C::h13, &C::Seth13>("h13", true),
        Publish::Boolean<&C::h14, &C::Seth14>("h14", true),
        Publish::Boolean<&C::h15, &C::Seth15>("h15", true),
        Publish::Boolean<&C::h16, &C::Seth16>("h16", true),
        Publish::Boolean<&C::h17, &C::Seth17>("h17", true),
        Publish::Boolean<&C::h18, &C::Seth18>("h18", true),
        Publish::Boolean<&C::h19, &C::Seth19>("h19", true),
        Publish::Boolean<&C::h20, &C::Seth20>("h20", true),
        Publish::Boolean<&C::h21, &C::Seth21>("h21", true),
        Publish::Boolean<&C::h22, &C::Seth22>("h22", true),
        Publish::Boolean<&C::h23, &C::Seth23>("h23", true),
        Publish::Boolean<&C::h00, &C::Seth00>("h00", true),
    };
    return props;
}

std::span<const TPublishedProperty> TRSSChannelSkipDays::PublishedProperties() const
{
    using C = TRSSChannelSkipDays;
    // Every day is stored, whatever its value.
    static const Props props{
        Publish::Boolean<&C::Monday, &C::SetMonday>("Monday", false),
        Publish::Boolean<&C::Tuesday, &C::SetTuesday>("Tuesday", false),
        Publish::Boolean<&C::Wednesday, &C::SetWednesday>("Wednesday", false),
        Publish::Boolean<&C::Thursday, &C::SetThursday>("Thursday", false),
        Publish::Boolean<&C::Friday, &C::SetFriday>("Friday", false),
        Publish::Boolean<&C::Saturday, &C::SetSaturday>("Saturday", false),
        Publish::Boolean<&C::Sunday, &C::SetSunday>("Sunday", false),
    };
    return props;
}

std::span<const TPublishedProperty> TRSSChannelOpt::PublishedProperties() const
{
    using C = TRSSChannelOpt;
    // Sub-objects need a lambda because their accessors are overloaded on const, and the lambda's
    // non-const parameter selects the overload that allows changes. Language is stored as a name
    // from LanguageNames; the free code used with langX travels separately as XLang, so both
    // entries are needed to restore such a language.
    static const Props props{
        Publish::Enumeration<&C::Language, &C::SetLanguage>("Language", LanguageNames),
        Publish::Text<&C::XLang, &C::SetXLang>("XLang"),
        Publish::Text<&C::Copyright, &C::SetCopyright>("Copyright"),
        Publish::Text<&C::ManagingEditor, &C::SetManagingEditor>("ManagingEditor"),
        Publish::Text<&C::WebMaster, &C::SetWebMaster>("WebMaster"),
        Publish::Object<C>("PubDate", [](C& o) -> TPersistent& { return o.PubDate(); }),
        Publish::Object<C>("LastBuildDate", [](C& o) -> TPersistent& { return o.LastBuildDate(); }),
        Publish::Collection<C>("Categories", [](C& o) -> TCollection& { return o.Categories(); }),
        Publish::Text<&C::Generator, &C::SetGenerator>("Generator"),
        Publish::Text<&C::Docs, &C::SetDocs>("Docs"),
        Publish::Object<C>("Cloud", [](C& o) -> TPersistent& { return o.Cloud(); }),
        Publish::Integer<&C::TTL, &C::SetTTL>("TTL"),
        Publish::Object<C>("Image", [](C& o) -> TPersistent& { return o.Image(); }),
        Publish::Text<&C::Rating, &C::SetRating>("Rating"),
        Publish::Object<C>("TextInput", [](C& o) -> TPersistent& { return o.TextInput(); }),
        Publish::Object<C>("SkipHours", [](C& o) -> TPersistent& { return o.SkipHours(); }),
        Publish::Object<C>("SkipDays", [](C& o) -> TPersistent& { return o.SkipDays(); }),
    };
    return props;
}

// Only the two parts are published. Extensions and StyleSheets have no entry, so they do not
// travel through these descriptors. Required is listed first although Optional_ is the member
// constructed first.
std::span<const TPublishedProperty> TRSSChannel::PublishedProperties() const
{
    using C = TRSSChannel;
    static const Props props{
        Publish::Object<C>("Required", [](C& o) -> TPersistent& { return o.Required(); }),
        Publish::Object<C>("Optional", [](C& o) -> TPersistent& { return o.Optional(); }),
    };
    return props;
}

} // namespace corvane
