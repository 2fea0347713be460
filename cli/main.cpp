#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::fputs("usage: velmora-calc calc|list|show ...\n", stderr);
    return 2;
}
