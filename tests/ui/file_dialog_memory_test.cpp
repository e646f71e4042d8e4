// What the file dialogs propose: each kind of file its own last name, so a chart picture saved
// before does not become the name of the next PDF.
#include <QFileInfo>
#include <gtest/gtest.h>

#include "dialogs/file_dialog_memory.h"

namespace {

const QString Pdf = QStringLiteral("PDF文件(*.pdf)|*.pdf");
const QString Picture = QStringLiteral("SVG 图片(*.svg)|*.svg|PNG 图片(*.png)|*.png");

TEST(File_Dialog_Memory, Each_Kind_Of_File_Proposes_Its_Own_Last_Name)
{
    File_Dialog_Memory memory;
    EXPECT_TRUE(memory.Propose(Pdf).File.isEmpty()) << "nothing chosen yet: no name";
    EXPECT_TRUE(memory.Propose(Pdf).Folder.isEmpty());

    memory.Remember(Pdf, QStringLiteral("/data/reports/测区.pdf"));
    memory.Remember(Picture, QStringLiteral("/data/charts/chart1.svg"));
    EXPECT_EQ(memory.Propose(Pdf).File, QStringLiteral("/data/reports/测区.pdf"));
    EXPECT_EQ(memory.Propose(Pdf).Folder, QFileInfo(QStringLiteral("/data/reports/x")).absolutePath());
    EXPECT_EQ(memory.Propose(Picture).File, QStringLiteral("/data/charts/chart1.svg"));

    // A kind not chosen yet opens where the last choice of any kind was, without its name.
    const File_Dialog_Memory::Proposal csv = memory.Propose(QStringLiteral("CSV文件(*.csv)|*.csv"));
    EXPECT_EQ(csv.Folder, QFileInfo(QStringLiteral("/data/charts/x")).absolutePath());
    EXPECT_TRUE(csv.File.isEmpty());
}

}  // namespace
