// The feed model: the channel with its required texts and optional elements,
// the items, the RFC 822 date-time, the languages and the component's
// exception class.
//
// Optional values carry a change flag that the writer consults: a setter raises
// it when it stores a different value, nothing lowers it. Numeric setters clamp
// instead of failing. Required texts never read back blank: their getters
// supply a placeholder.
//
// A load fills a new model through the same setters, and an element that is
// present raises its flag even when it is empty or holds the default, so every
// loaded file saves back the same elements. Sub-objects belong to their holder
// for its whole life and are reached by reference; none is copyable. Only the
// indexed Items(), Hour() and Day() (EListError) and the date's text
// (EConvertError) fail.
#pragma once

#include <corvane/model/Category.h>
#include <corvane/model/ChangedText.h>
#include <corvane/model/Channel.h>
#include <corvane/model/Cloud.h>
#include <corvane/model/CorvaneConst.h>
#include <corvane/model/CorvaneException.h>
#include <corvane/model/Enclosure.h>
#include <corvane/model/Extension.h>
#include <corvane/model/Guid.h>
#include <corvane/model/Image.h>
#include <corvane/model/Item.h>
#include <corvane/model/Languages.h>
#include <corvane/model/RFC822DateTime.h>
#include <corvane/model/SkipLists.h>
#include <corvane/model/Source.h>
#include <corvane/model/TextInput.h>
#include <corvane/model/ZoneOffset.h>
#include <corvane/platform/DateTime.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Persistent.h>
