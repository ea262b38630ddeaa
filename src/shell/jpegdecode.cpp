#include "shell/jpegdecode.h"

// libjpeg reports errors by calling error_exit, which must not return: it
// jumps back with longjmp. The frames between setjmp and the jump hold only
// trivially destructible objects, so nothing is skipped on the way.
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>

namespace velmora {
namespace {

struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jumpBack(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorJump*>(cinfo->err)->jump, 1);
}

void quiet(j_common_ptr) {}

// Sets up the decompressor, reads the header and starts decompressing to RGB;
// false on an error.
bool start(jpeg_decompress_struct& cinfo, ErrorJump& error, const QByteArray& data) {
    if (setjmp(error.jump)) {
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        return false;
    }
    cinfo.out_color_space = JCS_RGB;
    return jpeg_start_decompress(&cinfo) == TRUE && cinfo.output_components == 3;
}

// Decompresses every row into the image's rows; false on an error.
bool readRows(jpeg_decompress_struct& cinfo, ErrorJump& error, uchar* bits,
              qsizetype bytesPerLine) {
    if (setjmp(error.jump)) {
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = bits + static_cast<qsizetype>(cinfo.output_scanline) * bytesPerLine;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

}  // namespace

QImage decodeJpeg(const QByteArray& data) {
    if (data.isEmpty()) {
        return {};
    }
    jpeg_decompress_struct cinfo{};
    ErrorJump error{};
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpBack;
    error.manager.output_message = quiet;
    QImage image;
    if (start(cinfo, error, data)) {
        image = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                       QImage::Format_RGB888);
        if (image.isNull() || !readRows(cinfo, error, image.bits(), image.bytesPerLine())) {
            image = QImage();
        }
    }
    jpeg_destroy_decompress(&cinfo);  // safe on a decompressor never created: cinfo starts zeroed
    return image;
}

}  // namespace velmora
