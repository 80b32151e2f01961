/*
 * Hands out the installed object, else one lazily built desktop default.
 */
#include "core/haptics.h"

namespace {
Haptics* installed = nullptr;
}

Haptics& Haptics::current() {
    static Haptics desktop;
    return installed ? *installed : desktop;
}

void Haptics::install(Haptics* h) { installed = h; }
