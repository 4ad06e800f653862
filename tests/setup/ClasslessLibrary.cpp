// A shared library that loads like METER.DLL but registers no window class.
extern "C" int classlessLibraryVersion()
{
    return 1;
}
