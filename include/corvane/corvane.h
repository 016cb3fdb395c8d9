// Everything a program needs to build, save, load and read a feed:
//
//   #include <corvane/corvane.h>
#pragma once

#include <corvane/component/Corvane.h>
#include <corvane/component/CorvaneVersion.h>
#include <corvane/model/CorvaneTypes.h>
#include <corvane/modules/Atom.h>
#include <corvane/modules/Content.h>
#include <corvane/modules/DublinCore.h>
#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/modules/ITunes.h>
#include <corvane/modules/Media.h>
#include <corvane/modules/Podcast.h>
#include <corvane/model/W3CDateTime.h>
