#include "resource_ids.h"
#include "resource_source.h"

#include <QFile>

#include <gtest/gtest.h>

using fondix::platform::CResourceSource;
namespace res = fondix::res;

namespace {

// Puts the built-in resources back in force after a test that switched the source.
struct RestoreBuiltInSource {
    ~RestoreBuiltInSource() {
        CResourceSource::SetCurrent(CResourceSource(CResourceSource::BuiltInRoot));
    }
};

} // namespace

TEST(BuiltInResources, HoldEveryStringFromTheFirstToTheLast) {
    const CResourceSource& source = CResourceSource::Current();
    EXPECT_EQ(source.Root(), QString::fromLatin1(CResourceSource::BuiltInRoot));
    for (int id = res::FirstString; id <= res::LastString; ++id) {
        QString text;
        EXPECT_TRUE(source.LoadString(id, text)) << id;
        EXPECT_FALSE(text.isEmpty()) << id;
    }
    QString text = QStringLiteral("unchanged");
    EXPECT_FALSE(source.LoadString(res::FirstString - 1, text));
    EXPECT_FALSE(source.LoadString(res::LastString + 1, text));
    EXPECT_EQ(text, u"unchanged");
}

TEST(BuiltInResources, KeepLineBreaksBlanksAndFullWidthSigns) {
    const CResourceSource& source = CResourceSource::Current();
    EXPECT_EQ(source.String(res::StrReport),
              QStringLiteral("すべての解答の探索が完了しました。\n\n  回答数   = %d\n  試行回数 = "
                             "%d\n  所要時間 = %s"));
    EXPECT_EQ(source.String(res::StrCaptionMilk6x10), QStringLiteral("ミルク (Pentomino)  6 x 10"));
    EXPECT_EQ(source.String(res::StrCaptionWhite5x8), QStringLiteral("ホワイト 5 x 8"));
    EXPECT_EQ(source.String(res::StrConfirmLanguage),
              QStringLiteral("プログラムのスキンを %s に変更します。\nよろしいですか？"));
    EXPECT_EQ(source.String(res::StrElapsedMinutes), QStringLiteral("%d 分 %02d 秒"));
    EXPECT_TRUE(source.String(res::StrOnlineHelpAddress).startsWith(u"https://"));
}

TEST(BuiltInResources, HoldBothDialogTemplatesTheIconAndTheCursor) {
    const CResourceSource& source = CResourceSource::Current();
    QString error;
    const auto main = source.LoadDialogTemplate(res::DialogMain, &error);
    ASSERT_TRUE(main) << error.toStdString();
    EXPECT_EQ(main->size, QSize(334, 190));
    EXPECT_EQ(main->faceName, u"MS Shell Dlg");
    const int mainIds[] = {1014, 1001, -1,   1013, -1,   1009, 1012, -1,
                           1010, -1,   1011, 1004, 1002, 1003, 1005, 57670};
    ASSERT_EQ(main->controls.size(), std::size(mainIds));
    for (std::size_t i = 0; i < std::size(mainIds); ++i) {
        EXPECT_EQ(main->controls[i].id, mainIds[i]) << "tab order position " << i;
    }
    EXPECT_EQ(main->FindControl(res::IdcGrid)->rect, QRect(25, 18, 210, 127));

    const auto about = source.LoadDialogTemplate(res::DialogAbout, &error);
    ASSERT_TRUE(about) << error.toStdString();
    EXPECT_EQ(about->size, QSize(295, 113));
    EXPECT_EQ(about->controls.size(), 16u);
    EXPECT_NE(about->FindControl(res::IdcHomePageLink)->styles & fondix::platform::StyleNotify, 0u);

    EXPECT_FALSE(source.LoadDialogTemplate(101, &error));
    EXPECT_TRUE(error.contains(u"not found"));

    const QIcon icon = source.LoadIcon(res::IconApp);
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 32, 48}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    }
    EXPECT_TRUE(source.LoadIcon(999).isNull());

    const auto cursor = source.LoadCursor(res::CursorHand);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->hotSpot(), QPoint(6, 1));
    EXPECT_EQ(cursor->bitmap().size(), QSize(32, 32));
    // The hot spot lies on the hand, not on a transparent pixel.
    EXPECT_EQ(cursor->mask().toImage().pixelIndex(6, 1), 1);
}

TEST(ResourceSource, SwitchesToALanguagePackAndBack) {
    RestoreBuiltInSource restore;
    ASSERT_TRUE(QFile::exists(QStringLiteral(FONDIX_TEST_PACK)));
    const auto pack =
        CResourceSource::OpenPack(QStringLiteral(FONDIX_TEST_PACK), QStringLiteral("/fondix/test"));
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->Root(), u":/fondix/test");

    CResourceSource::SetCurrent(*pack);
    EXPECT_EQ(fondix::platform::LoadResourceString(res::StrMenuAbout), u"About(&A)...");
    EXPECT_EQ(fondix::platform::LoadResourceString(res::StrStart), u"Start");
    // What the pack lacks, it lacks: no silent mixing of languages.
    EXPECT_EQ(fondix::platform::LoadResourceString(res::StrStop), u"");
    const auto dialog = CResourceSource::Current().LoadDialogTemplate(res::DialogMain);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->caption, u"Pack window");

    CResourceSource::SetCurrent(CResourceSource(CResourceSource::BuiltInRoot));
    EXPECT_EQ(fondix::platform::LoadResourceString(res::StrStart), QStringLiteral("スタート"));

    EXPECT_FALSE(CResourceSource::OpenPack(QStringLiteral("/nonexistent/pack.rcc"),
                                           QStringLiteral("/fondix/none")));
}
