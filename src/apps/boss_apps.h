#pragma once

class BossLaptop;

// The boss apps that live above the laptop: each one is given to the laptop through
// `BossLaptop::install_app`, which places its dock icon and builds it when first opened.
class BossApps {
public:
    static void install(BossLaptop* laptop);
};
