// Kept so that existing includes keep compiling: the vendors live in the XML layer.
#pragma once

#include <corvane/xml/XMLVendor.h>
