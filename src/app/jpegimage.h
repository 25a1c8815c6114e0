#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace qbx {

// Decodes a JPEG picture with libjpeg into a Format_RGB888 image; a null image when
// the data is not a JPEG the library can read. Nothing is printed on failure.
// A truncated file still gives a picture of full size: the rows that were missing come
// out grey (see jpegimage.cpp).
QImage decodeJpeg(const QByteArray &data);

// The same for a file (also a Qt resource path such as ":/assets/splash.jpg"); a null
// image when the file cannot be read.
QImage loadJpegFile(const QString &path);

} // namespace qbx
