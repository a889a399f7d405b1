#pragma once

#include <QByteArray>
#include <cstdint>

// The images of one firmware package as a sequence sends them. Each comes with the length the caller gives for
// it, which is what its record announces and how many of its bytes are written. A model uses the images its
// sequences know (the font image only where a package carries one); the others stay empty.
struct FirmwareImages {
    struct Image {
        QByteArray data;
        int32_t length = 0;

        static Image of(const QByteArray& bytes) { return {bytes, static_cast<int32_t>(bytes.size())}; }
    };

    Image card;  // cardfirm.bin: the cartridge's own firmware
    Image board; // boardfirm.bin
    Image font;  // Font.bin
    Image boot;  // bootload.bin
};
