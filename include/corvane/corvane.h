// Everything a program needs to build, save, load and read a feed:
//
//   #include <corvane/corvane.h>
#pragma once

/// \namespace corvane
/// Corvane: one RSS 2.0 feed in memory as a tree of objects (TCorvane owning a
/// TRSSChannel and TRSSItems), written as RSS 2.0 and read back.

#include <corvane/component/Corvane.h>
#include <corvane/component/CorvaneVersion.h>
#include <corvane/component/FeedView.h>
#include <corvane/model/CorvaneTypes.h>
#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/model/W3CDateTime.h>
#include <corvane/modules/Atom.h>
#include <corvane/modules/Content.h>
#include <corvane/modules/DublinCore.h>
#include <corvane/modules/ITunes.h>
#include <corvane/modules/Media.h>
#include <corvane/modules/Podcast.h>
