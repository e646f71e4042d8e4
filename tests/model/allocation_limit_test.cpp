// Hostile lengths in a project file must not make Load allocate what the file cannot hold.
// This program's operator new records the largest single request.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

#include "byte_builder.h"
#include "project_file_support.h"

namespace {
// Atomic because operator new can run on several threads at once. It holds the largest size asked
// for since it was last set to 0.
std::atomic<std::size_t> Largest_Request{0};
}

void* operator new(std::size_t size)
{
    std::size_t seen = Largest_Request.load();
    // A failed exchange reloads seen, so the loop ends once this size is stored or one at least as
    // large is already there.
    while (size > seen && !Largest_Request.compare_exchange_weak(seen, size)) {
    }
    // malloc(0) may return null, which would look like a failure here, so a zero-size request
    // takes one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

std::string Hostile_Files(int which)
{
    Byte_Builder b;
    if (which == 0)
        return b.U32(0xFFFFFFF0).Raw("short").Bytes();   // first header text
    // These 21 header texts must be readable, or Load would stop before it reached the component.
    for (int i = 0; i < 21; ++i)
        b.Text("");
    b.U32(1).Text("K").U32(0x7FFFFFFF).Raw("tail");     // a component text
    return b.Bytes();
}

TEST_F(Project_File, Hostile_Text_Lengths_Allocate_Nothing_Large)
{
    // 1 MiB is far below both false lengths, which are nearly 4 GiB and 2 GiB.
    constexpr std::size_t Limit = 1 << 20;
    for (int which = 0; which < 2; ++which) {
        const std::string bytes = Hostile_Files(which);
        Write_File(Folder() / "hostile.prj", bytes);
        {
            Rebound_Project project;
            // Reset after the file is written and the project built, so their requests do not
            // count.
            Largest_Request = 0;
            EXPECT_FALSE(project.Load(Folder() / "hostile.prj"));
            EXPECT_LT(Largest_Request.load(), Limit) << "file " << which;
        }
        {
            Rebound_Project project;
            std::istringstream in(bytes);
            Largest_Request = 0;
            EXPECT_FALSE(project.Load(in));
            EXPECT_LT(Largest_Request.load(), Limit) << "stream " << which;
        }
    }
}

}  // namespace
