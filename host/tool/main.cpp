// tessarine-host: loads a VST 2.4 plug-in binary headless and works with it.
//   tessarine-host info PLUGIN.so     identity, pins and every parameter
#include <cstdio>
#include <cstring>
#include <string>

#include "PluginHost.h"

namespace {

int usage()
{
    fprintf(stderr,
            "usage: tessarine-host info PLUGIN.so\n"
            "  info   prints the plug-in's identity and its parameter list\n");
    return 2;
}

std::string fourCC(int32_t id)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = (char)((id >> shift) & 0xff);
        s += (c >= 32 && c < 127) ? c : '?';
    }
    return s;
}

int info(PluginHost& host)
{
    AEffect* e = host.effect();
    host.open();
    host.setSampleRate(44100.f);
    host.setBlockSize(512);
    printf("name:            %s\n", host.effectName().c_str());
    printf("vendor:          %s\n", host.vendorString().c_str());
    printf("product:         %s\n", host.productString().c_str());
    printf("vendor version:  %d\n", host.vendorVersion());
    printf("VST version:     %d\n", host.vstVersion());
    printf("category:        %d%s\n", host.category(), host.category() == kPlugCategSynth ? " (synth)" : "");
    printf("unique id:       0x%08X '%s'\n", (unsigned)e->uniqueID, fourCC(e->uniqueID).c_str());
    printf("programs:        %d\n", e->numPrograms);
    printf("parameters:      %d\n", e->numParams);
    printf("inputs/outputs:  %d/%d\n", e->numInputs, e->numOutputs);
    printf("flags:           0x%X%s%s%s%s\n", (unsigned)e->flags, (e->flags & effFlagsHasEditor) ? " editor" : "",
           (e->flags & effFlagsCanReplacing) ? " replacing" : "",
           (e->flags & effFlagsProgramChunks) ? " chunks" : "", (e->flags & effFlagsIsSynth) ? " synth" : "");
    for (int i = 0; i < e->numOutputs; i++) {
        VstPinProperties pin;
        memset(&pin, 0, sizeof(pin));
        if (host.outputProperties(i, &pin))
            printf("output %d:        \"%s\" flags %d\n", i, pin.label, pin.flags);
    }
    printf("current program: %d \"%s\"\n", host.getProgram(), host.programName().c_str());
    printf("\n%-5s %-22s %-10s %s\n", "index", "name", "value", "unit");
    for (int i = 0; i < e->numParams; i++)
        printf("%-5d %-22s %-10s %s\n", i, host.parameterName(i).c_str(), host.parameterDisplay(i).c_str(),
               host.parameterLabel(i).c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    std::string command = argv[1];
    std::string error;
    auto host = PluginHost::load(argv[2], &error);
    if (!host) {
        fprintf(stderr, "tessarine-host: %s\n", error.c_str());
        return 1;
    }
    if (command == "info")
        return info(*host);
    return usage();
}
