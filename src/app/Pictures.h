#pragma once

#include <QIcon>
#include <QPixmap>

namespace solbargo {

// The application's own drawings, each made once and shared by every control and list
// item that shows it.
enum class Picture {
    User,
    Padlock,
    LocationPin,
    Basket,
    CameraPhotos,
    CameraCrossed,
    PdfDocument,
    DeleteBin,
    PaperPlane,
    LogoMark,
    LogoSlogan,
    Banner,
    MakerCard,
    CategoryNetworkCable,
    CategoryFibre,
    CategoryElectrical,
    CategoryAudiovisual,
    CategoryConnectivity,
    CategoryMultimedia,
    CategoryNetwork,
    CategoryVideoSurveillance,
    CategoryOthers,
    Back,
    Refresh,
    Clear,
    Reveal,
    Search,
    NavFirst,
    NavPrior,
    NavNext,
    NavLast,
};

// The picture drawn at its bitmap size.
const QPixmap &sharedPicture(Picture picture);
// The same drawing as an icon, sharp at any size.
const QIcon &sharedIcon(Picture picture);

} // namespace solbargo
