#pragma once

#include <QImage>

namespace solbargo {

// An article's photo as the server sent it. A size of 0 stands for no photo; a photo whose
// bytes are not a picture the platform can decode has a null picture.
struct ArticlePhoto {
    qint64 size = 0;
    QByteArray bytes;
    QImage picture;
};

} // namespace solbargo
