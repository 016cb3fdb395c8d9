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

#include "model/Category.h"
#include "model/ChangedText.h"
#include "model/Channel.h"
#include "model/Cloud.h"
#include "model/CorvaneConst.h"
#include "model/CorvaneException.h"
#include "model/Enclosure.h"
#include "model/Extension.h"
#include "model/Guid.h"
#include "model/Image.h"
#include "model/Item.h"
#include "model/Languages.h"
#include "model/RFC822DateTime.h"
#include "model/SkipLists.h"
#include "model/Source.h"
#include "model/TextInput.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/Persistent.h"
