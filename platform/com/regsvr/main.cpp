// Registers (or with -u unregisters) a component library in the registry store, as an installer does.
#include "platform/com/ClassFactory.h"
#include "platform/com/ComServer.h"

#include <QFile>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool unregister = argc == 3 && std::strcmp(argv[1], "-u") == 0;
    if (argc != 2 && !unregister) {
        std::fprintf(stderr, "usage: nudo-regsvr [-u] LIBRARY\n");
        return 2;
    }
    QString error;
    if (ComServer::registerServer(QFile::decodeName(argv[argc - 1]), unregister, &error) != ComResult::Ok) {
        std::fprintf(stderr, "nudo-regsvr: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
