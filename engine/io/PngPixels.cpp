#include "engine/io/PngPixels.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "engine/io/PlainPng.h"

namespace stage {

namespace {

// Everything a read needs, kept outside the frame that calls setjmp so that
// a jump out of libpng finds it as it was.
struct PngRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    FILE* file = nullptr;
    int width = 0, height = 0;
    std::vector<uint8_t>* rgba = nullptr;
    const std::function<void(int, uint8_t*)>* row = nullptr;      // rows handed over instead
    const std::function<void(int, uint8_t*)>* rowRead = nullptr;  // told of each row of `rgba`
    std::vector<uint8_t> whole;                                   // an interlaced file's, for `row`
    std::vector<png_bytep> rows;
    char error[160] = "";
    bool sizeDiffers = false;
};

void onError(png_structp png, png_const_charp message) {
    auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
    if (read->file && std::feof(read->file))
        std::snprintf(read->error, sizeof read->error, "the file ends too early");
    else
        std::snprintf(read->error, sizeof read->error, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

// Warnings (an odd ancillary chunk) do not stop the picture, and a worker
// thread prints nothing.
void onWarning(png_structp, png_const_charp) {}

// The libpng calls, in a frame that holds nothing to destroy: an error jumps
// back here and the caller cleans up.
bool readInto(PngRead& r) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_init_io(r.png, r.file);
    // The art is checked when it is made; here every byte counts on the first
    // frame of a scene. The deflate stream's own checksum and the chunks' CRCs
    // are not verified (stb_image, which read these files before, did not
    // either); a damaged stream or a file cut short still fails.
    png_set_option(r.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_crc_action(r.png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_read_info(r.png, r.info);
    if (int(png_get_image_width(r.png, r.info)) != r.width ||
        int(png_get_image_height(r.png, r.info)) != r.height) {
        r.sizeDiffers = true;
        return false;
    }
    png_set_expand(r.png);  // palette to RGB, fewer bits to 8, transparency chunks to alpha
    png_set_strip_16(r.png);
    png_set_gray_to_rgb(r.png);
    png_set_add_alpha(r.png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    if (png_get_rowbytes(r.png, r.info) != size_t(r.width) * 4) {
        std::snprintf(r.error, sizeof r.error, "unexpected pixel layout");
        return false;
    }
    const size_t rowBytes = size_t(r.width) * 4;
    if (r.row && png_get_interlace_type(r.png, r.info) == PNG_INTERLACE_NONE) {
        r.whole.resize(rowBytes);
        for (int y = 0; y < r.height; ++y) {
            png_read_row(r.png, r.whole.data(), nullptr);
            (*r.row)(y, r.whole.data());
        }
        return true;
    }
    std::vector<uint8_t>& into = r.row ? r.whole : *r.rgba;
    into.resize(rowBytes * size_t(r.height));
    r.rows.resize(size_t(r.height));
    for (int y = 0; y < r.height; ++y) r.rows[size_t(y)] = into.data() + size_t(y) * rowBytes;
    if (r.rowRead && png_get_interlace_type(r.png, r.info) == PNG_INTERLACE_NONE) {
        for (int y = 0; y < r.height; ++y) {
            png_read_row(r.png, r.rows[size_t(y)], nullptr);
            (*r.rowRead)(y, r.rows[size_t(y)]);
        }
        return true;
    }
    png_read_image(r.png, r.rows.data());
    const std::function<void(int, uint8_t*)>* after = r.row ? r.row : r.rowRead;
    if (after)
        for (int y = 0; y < r.height; ++y) (*after)(y, r.rows[size_t(y)]);
    // The picture is whole once its rows are read: what follows the pixels
    // (text, the end marker) is not needed.
    return true;
}

}  // namespace

namespace {

bool readPng(PngRead& r, const std::string& path, std::string& why) {
    r.file = std::fopen(path.c_str(), "rb");
    if (!r.file) {
        why = "pixels unreadable (cannot open the file)";
        return false;
    }
    bool ok = false;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, onError, onWarning);
    if (r.png) r.info = png_create_info_struct(r.png);
    if (r.info) {
        ok = readInto(r);
    } else {
        std::snprintf(r.error, sizeof r.error, "out of memory");
    }
    png_destroy_read_struct(r.png ? &r.png : nullptr, r.info ? &r.info : nullptr, nullptr);
    std::fclose(r.file);
    if (!ok) {
        // The header promised another size; sizes already handed out stay,
        // so the picture is dropped rather than drawn stretched.
        why = r.sizeDiffers ? "pixel size differs from its header"
                            : std::string("pixels unreadable (") + r.error + ")";
        if (r.rgba) std::vector<uint8_t>().swap(*r.rgba);
    }
    return ok;
}

}  // namespace

bool readPngPixels(const std::string& path, int width, int height, std::vector<uint8_t>& rgba,
                   std::string& why, const std::function<void(int y, uint8_t* rgba)>& rowRead) {
    // Most art is read without libpng; anything else, or anything amiss, by it.
    if (readPlainPngWhole(path, width, height, rgba, rowRead ? &rowRead : nullptr)) return true;
    rgba.clear();
    PngRead r;
    r.width = width;
    r.height = height;
    r.rgba = &rgba;
    if (rowRead) r.rowRead = &rowRead;
    return readPng(r, path, why);
}

bool readPngRows(const std::string& path, int width, int height,
                 const std::function<void(int y, uint8_t* rgba)>& row, std::string& why) {
    std::vector<uint8_t> two(size_t(std::max(width, 0)) * 8);  // a row and the one above it
    const std::function<uint8_t*(int)> at = [&](int y) {
        return two.data() + size_t(y & 1) * (two.size() / 2);
    };
    if (readPlainPng(path, width, height, at, &row)) return true;
    PngRead r;
    r.width = width;
    r.height = height;
    r.row = &row;
    return readPng(r, path, why);
}

}  // namespace stage
