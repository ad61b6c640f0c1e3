// A library the loader tests sign, store in an archive and load.
extern "C" __attribute__((visibility("default"))) int HmTestPluginAnswer() {
    return 42;
}
