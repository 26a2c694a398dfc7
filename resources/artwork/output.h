#pragma once

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QString>

namespace quilox::artwork {

// Each writer fails with an ArtworkError naming the file.
void writeBaselineJpeg(const QImage &image, const QString &path);
void write24BitBmp(const QImage &image, const QString &path);
void writeXpm(const QImage &image, const QString &path);
void writePng(const QImage &image, const QString &path);
void writeBytes(const QByteArray &bytes, const QString &path);

// The file name part of an embedded resource path such as ":/artwork/menu.jpg".
QString fileNameOf(const char *resource);
QString fileNameOf(const QString &resource);

} // namespace quilox::artwork
