// Everything a program needs to build, save, load and read a feed:
//
//   #include <corvane/corvane.h>
#pragma once

#include "component/Corvane.h"
#include "component/CorvaneVersion.h"
#include "model/CorvaneTypes.h"
#include "model/ExtensionNamespaces.h"
