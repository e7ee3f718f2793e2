#pragma once

#include <fontconfig/fontconfig.h>

// fontconfig's configuration for the start. FcInit() loads the configuration and its fonts and
// then also reads every configuration file that fontconfig ships without using it (its template
// folder), for nothing but the descriptions that fc-conflist lists; that reading is a third of
// its time. These calls load the same configuration without it.
namespace FontconfigStart {

// The configuration with its fonts, as FcInit() would make it current; null where FcInit()
// would not take the files as they are (one that cannot be read, or no cache folder named) and
// so has to handle them itself.
FcConfig *loadConfiguration();

// Makes that configuration the current one, or leaves the start to FcInit() where there is
// none or where FC_DEBUG asks fontconfig to trace its work. Runs before anything else in the
// process uses fontconfig.
void initialize();

}  // namespace FontconfigStart
