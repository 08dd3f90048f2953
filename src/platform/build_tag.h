// The build tag shown in the window title and the debug HUD banner: the engine version and
// the platform the build runs on. MUROV_PLATFORM_NAME comes from the build (linux, win64).
#pragma once

#ifndef MUROV_PLATFORM_NAME
#define MUROV_PLATFORM_NAME "linux"
#endif

#define MUROV_BUILD_TAG "v" MUROV_VERSION " " MUROV_PLATFORM_NAME
