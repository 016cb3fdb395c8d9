// Everything a program needs to build, save, load and read a feed:
//
//   #include <corvane/corvane.h>
#pragma once

#include "component/Corvane.h"
#include "component/CorvaneVersion.h"
#include "model/CorvaneTypes.h"
#include "model/AtomModule.h"
#include "model/ContentModule.h"
#include "model/DublinCore.h"
#include "model/ExtensionNamespaces.h"
#include "model/ITunes.h"
#include "model/MediaRSS.h"
#include "model/Podcasting.h"
#include "model/W3CDateTime.h"
