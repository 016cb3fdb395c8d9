// Kept so that existing includes keep compiling: the options live in the XML layer.
#pragma once

#include <corvane/xml/XMLDocOptions.h>
