// JPEG decoding through libjpeg: the embedded splash picture, and data that
// is not a JPEG.

#include <gtest/gtest.h>

#include <QFile>

#include "shell/appimages.h"
#include "shell/jpegdecode.h"

namespace velmora::test {
namespace {

// True when each colour channel is within 11 of the wanted value, which leaves room for JPEG's
// lossy decoding.
bool near(QColor got, QColor want) {
    return std::abs(got.red() - want.red()) < 12 && std::abs(got.green() - want.green()) < 12 &&
           std::abs(got.blue() - want.blue()) < 12;
}

TEST(Jpeg, DecodesTheSplashPicture) {
    const QByteArray data = splashJpeg();
    ASSERT_FALSE(data.isEmpty());
    const QImage image = decodeJpeg(data);
    ASSERT_EQ(image.size(), QSize(400, 140));
    EXPECT_TRUE(near(image.pixelColor(2, 2), QColor(0x1b, 0x11, 0x40))) << "dusk sky";
    EXPECT_TRUE(near(image.pixelColor(200, 137), QColor(0x0e, 0x1a, 0x24))) << "hills";
}

TEST(Jpeg, GivesANullImageForWhatIsNotAJpeg) {
    // VELMORA_SOURCE_DIR is pasted in front of the literal, so the PNG is read from the source
    // tree rather than the working folder.
    QFile png(QStringLiteral(VELMORA_SOURCE_DIR "/res/velmora-16.png"));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    const QByteArray jpeg = splashJpeg();
    // Each case must give a null image: nothing, plain text, a PNG, a JPEG cut to its first 40
    // bytes, and the start-of-image marker alone.
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"empty", {}},
        {"text", "not a picture at all"},
        {"a PNG", png.readAll()},
        {"the first 40 bytes", jpeg.left(40)},
        {"a start marker only", QByteArray("\xff\xd8\xff", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(decodeJpeg(c.data).isNull());
    }
}

TEST(Jpeg, SurvivesAPictureCutShort) {
    const QByteArray jpeg = splashJpeg();
    // Half the data may decode to a partial picture at full size or be refused. The test asks only
    // that the call returns and gives one of the two.
    const QImage image = decodeJpeg(jpeg.left(jpeg.size() / 2));
    EXPECT_TRUE(image.isNull() || image.size() == QSize(400, 140));
}

}  // namespace
}  // namespace velmora::test
