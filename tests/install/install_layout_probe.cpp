// Says where a program finds its helper and its data: the install's test copies this program
// beside the installed tolbrent and runs it there, so the lookups run as they do for the installed
// program (relative to the running executable, outside the build tree).

#include <cstdio>

#include "io/image_decoder_process.h"
#include "platform/folders.h"

int main() {
    std::printf("decoder=%s\n", imageDecoderProgram().c_str());
    std::printf("data=%s\n", platform::programDataFolder().c_str());
    return 0;
}
