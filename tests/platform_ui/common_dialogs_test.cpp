// The font and colour dialogs over the toolkit's: what the user picks comes
// back as a LOGFONTW and a COLORREF, and a runner answers in their place.
#include "common_dialogs.h"

#include "recording_wnd.h"
#include "ui_testing.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Answers the next modal dialog of the kind once it is up.
template <class Dialog>
void AnswerNext(std::function<void(Dialog&)> answer)
{
    // The caller is about to block in the dialog's own modal loop, so the answer comes from a
    // timer which that loop serves. It polls because the dialog does not exist yet when this is
    // called.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            // Stop first: the answer may open a further modal loop, in which this timer would
            // otherwise tick and answer again. deleteLater, because the timer is still emitting
            // the signal being handled here.
            timer->stop();
            timer->deleteLater();
            answer(*dialog);
        }
    });
    timer->start();
}

} // namespace

TEST(CommonDialogs, TheToolkitsFontAndColourComeBackAsLogFontAndColorref)
{
    uitest::RecordingWnd owner;
    LOGFONTW font{};
    font.lfHeight = -12;
    font.lfCharSet = 134;
    std::memcpy(font.lfFaceName, u"宋体", sizeof(u"宋体"));
    QFont shown;
    AnswerNext<QFontDialog>([&](QFontDialog& dialog) {
        shown = dialog.currentFont();
        QFont chosen(QStringLiteral("DejaVu Sans"));
        chosen.setPixelSize(15);
        chosen.setBold(true);
        chosen.setItalic(true);
        dialog.setCurrentFont(chosen);
        // Armed before the font dialog is accepted, because the colour dialog opens inside the
        // same ChooseFontW call. While the font dialog is still the active one, the cast to
        // QColorDialog gives null and the timer goes on waiting.
        AnswerNext<QColorDialog>([](QColorDialog& colours) {
            colours.setCurrentColor(QColor(0x11, 0x22, 0x33));
            colours.accept();
        });
        dialog.accept();
    });
    CHOOSEFONTW choice;
    choice.hwndOwner = owner.GetSafeHwnd();
    choice.lpLogFont = &font;
    choice.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    choice.rgbColors = RGB(0xFF, 0, 0);
    ASSERT_TRUE(ChooseFontW(&choice));
    // The dialog speaks points: 12 pixels are 9 points at 96 dots an inch.
    EXPECT_EQ(shown.pixelSize() > 0 ? shown.pixelSize() : qRound(shown.pointSizeF() * 96 / 72), 12)
        << "the dialog opens with the preset";
    // A negative lfHeight is a character height in pixels, so 15 pixels come back as -15.
    EXPECT_EQ(font.lfHeight, -15);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(font.lfUnderline, 0);
    EXPECT_EQ(font.lfCharSet, 134) << "what the toolkit does not know stays";
    EXPECT_EQ(std::u16string(font.lfFaceName), u"DejaVu Sans");
    EXPECT_EQ(choice.rgbColors, RGB(0x11, 0x22, 0x33));

    // Cancelling the colour cancels the whole choice.
    AnswerNext<QFontDialog>([](QFontDialog& dialog) {
        AnswerNext<QColorDialog>([](QColorDialog& colours) { colours.reject(); });
        dialog.accept();
    });
    // The font dialog is accepted here, yet not a byte of the caller's font may change once the
    // colour is rejected.
    const LOGFONTW before = font;
    EXPECT_FALSE(ChooseFontW(&choice));
    EXPECT_EQ(std::memcmp(&before, &font, sizeof font), 0);

    CHOOSECOLORW colour;
    colour.hwndOwner = owner.GetSafeHwnd();
    colour.rgbResult = RGB(1, 2, 3);
    AnswerNext<QColorDialog>([](QColorDialog& colours) {
        EXPECT_EQ(colours.currentColor(), QColor(1, 2, 3));
        colours.setCurrentColor(QColor(0xAB, 0xCD, 0xEF));
        colours.accept();
    });
    ASSERT_TRUE(ChooseColorW(&colour));
    EXPECT_EQ(colour.rgbResult, RGB(0xAB, 0xCD, 0xEF));

    // With a runner set no dialog opens, so no answer is armed for this call.
    SetColorDialogRunner([](CHOOSECOLORW& c) {
        c.rgbResult = RGB(9, 9, 9);
        return TRUE;
    });
    ASSERT_TRUE(ChooseColorW(&colour));
    EXPECT_EQ(colour.rgbResult, RGB(9, 9, 9));
    // The runner would outlive this test, so it is taken out again.
    SetColorDialogRunner(nullptr);
}
