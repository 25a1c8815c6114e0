#include "jpegimage.h"

#include <QFile>

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE

#include <jpeglib.h>

namespace qbx {

namespace {

// libjpeg's default error_exit ends the process; ours jumps back to the caller instead.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void jumpOnError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager *>(cinfo->err)->jump, 1);
}

// Warnings and errors are not printed; the default emit_message still counts warnings.
void discardMessage(j_common_ptr) {}

struct Decoder {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
};

// The functions that call into libjpeg hold only trivially destructible locals and set
// their own jump point: an error longjmps from inside the library straight back to them,
// and a destructor skipped that way would be undefined behaviour.

bool startDecoding(Decoder &d, const unsigned char *data, unsigned long size) {
    if (setjmp(d.err.jump) != 0) {
        return false;
    }
    jpeg_create_decompress(&d.cinfo);
    jpeg_mem_src(&d.cinfo, data, size);
    if (jpeg_read_header(&d.cinfo, TRUE) != JPEG_HEADER_OK) {
        return false;
    }
    d.cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d.cinfo);
    return true;
}

bool readScanlines(Decoder &d, unsigned char *bits, qsizetype bytesPerLine) {
    if (setjmp(d.err.jump) != 0) {
        return false;
    }
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = bits + qsizetype(d.cinfo.output_scanline) * bytesPerLine;
        // The memory source never suspends, so no progress means the decoder is stuck.
        if (jpeg_read_scanlines(&d.cinfo, &row, 1) != 1) {
            return false;
        }
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

// A header can claim up to 65500 x 65500 pixels; our pictures are far smaller, and
// refusing early keeps damaged data from asking for gigabytes.
constexpr qint64 maxPixels = qint64(64) * 1024 * 1024;

} // namespace

QImage decodeJpeg(const QByteArray &data) {
    if (data.isEmpty()) {
        return {};
    }
    Decoder d{};
    d.cinfo.err = jpeg_std_error(&d.err.pub);
    d.err.pub.error_exit = jumpOnError;
    d.err.pub.output_message = discardMessage;

    QImage image;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    if (startDecoding(d, bytes, static_cast<unsigned long>(data.size())) &&
        d.cinfo.output_components == 3 &&
        qint64(d.cinfo.output_width) * d.cinfo.output_height <= maxPixels) {
        image =
            QImage(int(d.cinfo.output_width), int(d.cinfo.output_height), QImage::Format_RGB888);
        // A truncated file only raises warnings: libjpeg pads the missing data and the
        // lower rows come out grey. We keep that picture rather than none, since it is
        // only shown and a partly drawn splash is better than an empty panel.
        if (image.isNull() || !readScanlines(d, image.bits(), image.bytesPerLine())) {
            image = QImage();
        }
    }
    jpeg_destroy_decompress(&d.cinfo);
    return image;
}

QImage loadJpegFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return decodeJpeg(file.readAll());
}

} // namespace qbx
