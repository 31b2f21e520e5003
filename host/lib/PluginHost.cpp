/*
 * Loads a plug-in library, calls its entry point and then drives the plug-in through the effect
 * record it returned. Calls run both ways: the wrappers send opcodes to the plug-in's dispatcher,
 * while the plug-in calls back into a static function that finds the host and replies from state_.
 * The mutex guards state_ and timeAnswer_ and is not held across calls into the plug-in, because a
 * callback made on the same thread during such a call would lock it a second time. Both MIDI
 * senders build their block in eventStorage_ without a lock, so they must not overlap.
 */
#include "PluginHost.h"

#include <cstring>

#include "AudioEffect.h"
#include "DynamicLibrary.h"

namespace {
// The host being loaded: the entry point calls back before it has handed
// out its effect record, so the callback finds that host here.
thread_local PluginHost* t_loading = nullptr;

typedef AEffect* (*EntryProc)(audioMasterCallback);
} // namespace

// The order of steps matters. The state is filled in before the entry point runs, as callbacks
// made inside it are already answered from that state. effect_ is set last, so an early return
// destroys a host that closes its library but sends no effClose. A null error pointer is allowed
// and drops the reason.
std::unique_ptr<PluginHost> PluginHost::load(const std::string& path, std::string* error, const HostState& initial)
{
    std::unique_ptr<PluginHost> host(new PluginHost());
    host->state_ = initial;
    std::string reason;
    host->library_ = DynamicLibrary::open(path, &reason);
    if (!host->library_) {
        if (error)
            *error = std::string("cannot load ") + path + ": " + reason;
        return nullptr;
    }
    EntryProc entry = (EntryProc)DynamicLibrary::symbol(host->library_, "VSTPluginMain");
    if (!entry) {
        if (error)
            *error = path + " exports no VSTPluginMain";
        return nullptr;
    }
    // Being thread-local, this keeps two hosts that load on different threads from receiving each
    // other's callbacks.
    t_loading = host.get();
    AEffect* effect = entry(&PluginHost::callback);
    // Cleared straight after the call, so a later callback without an effect record cannot reach
    // this host, which may be destroyed by then.
    t_loading = nullptr;
    if (!effect) {
        if (error)
            *error = path + ": the entry point created no plug-in";
        return nullptr;
    }
    if (effect->magic != kEffectMagic) {
        if (error)
            *error = path + ": the effect record has a wrong magic number";
        return nullptr;
    }
    // From here on the callback finds the host through the record, on whichever thread it arrives.
    // The stored address stays right because the host sits on the heap and cannot be copied.
    effect->resvd1 = (VstIntPtr)host.get();
    host->effect_ = effect;
    return host;
}

PluginHost::~PluginHost()
{
    // effClose must go out before the library is closed, since the dispatcher is code inside that
    // library. effect_ is still null here when load gave up early.
    if (effect_)
        effect_->dispatcher(effect_, effClose, 0, 0, nullptr, 0.f);
    if (library_)
        DynamicLibrary::close(library_);
}

VstIntPtr VSTCALLBACK PluginHost::callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                           void* ptr, float opt)
{
    PluginHost* host = nullptr;
    // The host stored in the record wins; t_loading serves calls with a null record or one whose
    // resvd1 is still 0, as happens inside the entry point.
    if (effect && effect->resvd1)
        host = (PluginHost*)effect->resvd1;
    else
        host = t_loading;
    // With no host to ask, for example on another thread while the entry point is still running,
    // the version question gets kVstVersion and everything else 0.
    if (!host)
        return opcode == audioMasterVersion ? kVstVersion : 0;
    return host->answer(opcode, index, value, ptr, opt);
}

VstIntPtr PluginHost::answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    std::lock_guard<std::mutex> lock(mutex_);
    switch (opcode) {
    case audioMasterVersion:
        // Taken from the state given to load, so it can differ from kVstVersion.
        return state_.versionAnswer;
    case audioMasterAutomate:
        // The change is only recorded; it is not sent back to the plug-in through setParameter.
        state_.automation.push_back({index, opt});
        return 0;
    case audioMasterGetTime:
        if (!state_.timeInfoAvailable)
            return 0;
        // The plug-in receives a pointer that outlives the lock, so it points at a copy:
        // setTimeInfo can change state_ without altering it, and the next time request overwrites
        // it.
        timeAnswer_ = state_.timeInfo;
        return (VstIntPtr)&timeAnswer_;
    case audioMasterGetProductString:
        if (ptr) {
            vst_strncpy((char*)ptr, state_.productString.c_str(), kVstMaxProductStrLen);
            return 1;
        }
        return 0;
    case audioMasterGetVendorString:
        if (ptr) {
            vst_strncpy((char*)ptr, state_.vendorString.c_str(), kVstMaxVendorStrLen);
            return 1;
        }
        return 0;
    case audioMasterGetVendorVersion:
        return 1;
    case audioMasterUpdateDisplay:
        state_.updateDisplayCount++;
        return 1;
    case audioMasterWantMidi:
        state_.wantMidiCount++;
        return 1;
    case audioMasterBeginEdit:
        state_.beginEdits.push_back(index);
        return 1;
    case audioMasterEndEdit:
        state_.endEdits.push_back(index);
        return 1;
    case audioMasterSizeWindow:
        // Nothing is resized here. The count grows with each request while width and height keep
        // the latest one: 400 x 300 followed by 800 x 600 leaves a count of 2 and 800 x 600.
        state_.sizeWindowCount++;
        state_.sizeWindowWidth = index;
        state_.sizeWindowHeight = (int32_t)value;
        return 1;
    case audioMasterCanDo:
        if (ptr) {
            const char* text = (const char*)ptr;
            static const char* const kCan[] = {"sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo",
                                               "receiveVstEvents", "receiveVstMidiEvent", "sizeWindow"};
            // The whole text must match, including case: "sizeWindow" gives 1, "sizewindow" gives
            // 0.
            for (const char* c : kCan)
                if (strcmp(text, c) == 0)
                    return 1;
        }
        return 0;
    // Both questions get 0, just like an unknown opcode; the plug-in learns these values from
    // setSampleRate and setBlockSize.
    case audioMasterGetSampleRate:
    case audioMasterGetBlockSize:
    default:
        (void)value;
        return 0;
    }
}

VstIntPtr PluginHost::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

void PluginHost::open()
{
    dispatch(effOpen);
}

bool PluginHost::hasEditor() const
{
    return (effect_->flags & effFlagsHasEditor) != 0;
}

bool PluginHost::editorRect(int32_t* width, int32_t* height)
{
    ERect* rect = nullptr;
    // The plug-in fills in a pointer to its own rectangle, hence the address of a pointer. If it
    // declines or leaves the pointer null, width and height stay untouched.
    if (dispatch(effEditGetRect, 0, 0, &rect) == 0 || !rect)
        return false;
    *width = rect->right - rect->left;
    *height = rect->bottom - rect->top;
    // An empty or inverted rectangle also counts as no size, though the outputs have been written
    // by then.
    return *width > 0 && *height > 0;
}

bool PluginHost::openEditor(void* parent)
{
    return dispatch(effEditOpen, 0, 0, parent) != 0;
}

void PluginHost::idleEditor()
{
    dispatch(effEditIdle);
}

void PluginHost::closeEditor()
{
    dispatch(effEditClose);
}

void PluginHost::setSampleRate(float rate)
{
    // The rate travels in the float argument, whereas the block size goes in value.
    dispatch(effSetSampleRate, 0, 0, nullptr, rate);
}

void PluginHost::setBlockSize(int32_t frames)
{
    dispatch(effSetBlockSize, 0, frames);
}

void PluginHost::resume()
{
    // One opcode covers both directions: value 1 switches processing on, and suspend sends 0.
    dispatch(effMainsChanged, 0, 1);
}

void PluginHost::suspend()
{
    dispatch(effMainsChanged, 0, 0);
}

// Text answers are read into a buffer much larger than the interface's
// limit, pre-filled with a marker, so a test can see any overrun.
std::string PluginHost::textCall(VstInt32 opcode, VstInt32 index, size_t size)
{
    std::vector<char> buffer(size + 256, '\x7f');
    // A plug-in that writes nothing thus yields an empty string instead of a run of marker bytes.
    buffer[0] = 0;
    dispatch(opcode, index, 0, buffer.data());
    // Bounds the string even if the answer has no terminator: a size of 64 makes a buffer of 320
    // bytes and a result of at most 319 characters.
    buffer.back() = 0;
    return std::string(buffer.data());
}

std::string PluginHost::effectName()
{
    return textCall(effGetEffectName, 0, kVstMaxEffectNameLen);
}

std::string PluginHost::vendorString()
{
    return textCall(effGetVendorString, 0, kVstMaxVendorStrLen);
}

std::string PluginHost::productString()
{
    return textCall(effGetProductString, 0, kVstMaxProductStrLen);
}

int32_t PluginHost::vendorVersion()
{
    return (int32_t)dispatch(effGetVendorVersion);
}

int32_t PluginHost::category()
{
    return (int32_t)dispatch(effGetPlugCategory);
}

int32_t PluginHost::vstVersion()
{
    return (int32_t)dispatch(effGetVstVersion);
}

int32_t PluginHost::canDo(const std::string& text)
{
    // The dispatcher takes a non-const pointer, so the text goes out as a writable copy with its
    // own terminator.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    return (int32_t)dispatch(effCanDo, 0, 0, buffer.data());
}

bool PluginHost::outputProperties(int32_t index, VstPinProperties* properties)
{
    return dispatch(effGetOutputProperties, index, 0, properties) != 0;
}

void PluginHost::setParameter(int32_t index, float value)
{
    effect_->setParameter(effect_, index, value);
}

float PluginHost::getParameter(int32_t index)
{
    return effect_->getParameter(effect_, index);
}

std::string PluginHost::parameterName(int32_t index)
{
    return textCall(effGetParamName, index, kParamTextCopyLen);
}

std::string PluginHost::parameterLabel(int32_t index)
{
    return textCall(effGetParamLabel, index, kParamTextCopyLen);
}

std::string PluginHost::parameterDisplay(int32_t index)
{
    return textCall(effGetParamDisplay, index, kParamTextCopyLen);
}

void PluginHost::setProgram(int32_t program)
{
    // The change is bracketed by begin and end, so the plug-in sees the three opcodes in this
    // order.
    dispatch(effBeginSetProgram);
    dispatch(effSetProgram, 0, program);
    dispatch(effEndSetProgram);
}

int32_t PluginHost::getProgram()
{
    return (int32_t)dispatch(effGetProgram);
}

std::string PluginHost::programName()
{
    return textCall(effGetProgramName, 0, kVstMaxProgNameLen);
}

void PluginHost::setProgramName(const std::string& name)
{
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back(0);
    dispatch(effSetProgramName, 0, 0, buffer.data());
}

bool PluginHost::programNameIndexed(int32_t index, std::string* name)
{
    // Zero-filled, so an unanswered call gives an empty name. The name is stored even when the
    // result is false.
    std::vector<char> buffer(kVstMaxProgNameLen + 256, 0);
    bool ok = dispatch(effGetProgramNameIndexed, index, 0, buffer.data()) != 0;
    buffer.back() = 0;
    if (name)
        *name = buffer.data();
    return ok;
}

std::vector<uint8_t> PluginHost::getChunk(bool isPreset)
{
    void* data = nullptr;
    VstIntPtr size = dispatch(effGetChunk, isPreset ? 1 : 0, 0, &data);
    // The memory belongs to the plug-in, so the bytes are copied out before returning. A size of 0
    // or less, or a null pointer, gives an empty vector.
    if (size <= 0 || !data)
        return {};
    const uint8_t* bytes = (const uint8_t*)data;
    return std::vector<uint8_t>(bytes, bytes + size);
}

VstIntPtr PluginHost::setChunk(const std::vector<uint8_t>& data, bool isPreset)
{
    // The plug-in gets its own copy, as hosts hand it a buffer they own.
    std::vector<uint8_t> copy(data);
    // The copy is gone when this returns, so the plug-in has to take what it needs during the
    // call. An empty chunk is sent as null with size 0.
    return dispatch(effSetChunk, isPreset ? 1 : 0, (VstIntPtr)copy.size(), copy.empty() ? nullptr : copy.data());
}

void PluginHost::sendMidi(const std::vector<MidiMessage>& messages)
{
    const size_t count = messages.size();
    // The pointer table has room for at least two entries. With 8-byte pointers, one event still
    // reserves 16 bytes and five reserve 40; the event records start right after it.
    const size_t header = offsetof(VstEvents, events) + sizeof(VstEvent*) * (count < 2 ? 2 : count);
    // Fields not set below stay 0. The table points into this same storage, so the pointers hold
    // only until either sender builds its next block.
    eventStorage_.assign(header + sizeof(VstMidiEvent) * count, 0);
    VstEvents* events = (VstEvents*)eventStorage_.data();
    VstMidiEvent* midi = (VstMidiEvent*)(eventStorage_.data() + header);
    events->numEvents = (VstInt32)count;
    for (size_t i = 0; i < count; i++) {
        midi[i].type = kVstMidiType;
        midi[i].byteSize = sizeof(VstMidiEvent);
        midi[i].deltaFrames = messages[i].deltaFrames;
        memcpy(midi[i].midiData, messages[i].bytes, 3);
        events->events[i] = (VstEvent*)&midi[i];
    }
    sendEvents(events);
}

void PluginHost::sendRawEvents(const RawMidiEvent* raw, size_t count)
{
    // Every event takes a slot wide enough for either record; the slots
    // stay pointer-aligned as both sizes are multiples of the pointer size.
    constexpr size_t slotSize =
        sizeof(VstMidiSysexEvent) > sizeof(VstMidiEvent) ? sizeof(VstMidiSysexEvent) : sizeof(VstMidiEvent);
    static_assert(slotSize % sizeof(void*) == 0, "event slots must stay aligned");
    const size_t header = offsetof(VstEvents, events) + sizeof(VstEvent*) * (count < 2 ? 2 : count);
    const size_t bytes = header + slotSize * count;
    // Storage only grows here, so a smaller block after a large one allocates nothing; the part in
    // use is cleared below to remove the previous block's data.
    if (eventStorage_.size() < bytes)
        eventStorage_.resize(bytes);
    memset(eventStorage_.data(), 0, bytes);
    VstEvents* events = (VstEvents*)eventStorage_.data();
    uint8_t* slots = eventStorage_.data() + header;
    events->numEvents = (VstInt32)count;
    for (size_t i = 0; i < count; i++) {
        uint8_t* slot = slots + i * slotSize;
        // Only the first byte decides the record type, so an empty message takes the other branch
        // and goes out as four zero bytes.
        if (raw[i].size > 0 && raw[i].bytes[0] == 0xf0) {
            VstMidiSysexEvent* e = (VstMidiSysexEvent*)slot;
            e->type = kVstSysExType;
            e->byteSize = sizeof(VstMidiSysexEvent);
            e->deltaFrames = raw[i].deltaFrames;
            e->dumpBytes = (VstInt32)raw[i].size;
            // The dump is passed by pointer and not copied into the slot.
            e->sysexDump = (char*)raw[i].bytes;
        } else {
            VstMidiEvent* e = (VstMidiEvent*)slot;
            e->type = kVstMidiType;
            e->byteSize = sizeof(VstMidiEvent);
            e->deltaFrames = raw[i].deltaFrames;
            // At most four bytes fit: a two-byte message leaves the last two at 0, and a six-byte
            // one loses its last two.
            memcpy(e->midiData, raw[i].bytes, raw[i].size < 4 ? raw[i].size : 4);
        }
        events->events[i] = (VstEvent*)slot;
    }
    sendEvents(events);
}

void PluginHost::sendEvents(VstEvents* events)
{
    dispatch(effProcessEvents, 0, 0, events);
}

void PluginHost::process(float** outputs, int32_t frames)
{
    // Called straight from the record, not through the dispatcher. The input array is null, so
    // this suits plug-ins that read no audio input.
    effect_->processReplacing(effect_, nullptr, outputs, frames);
}

PluginHost::HostState PluginHost::snapshotState()
{
    // The caller gets a full copy taken under the lock, so it stays consistent while callbacks
    // keep recording.
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

void PluginHost::setTimeInfo(const VstTimeInfo& info, bool available)
{
    std::lock_guard<std::mutex> lock(mutex_);
    state_.timeInfo = info;
    state_.timeInfoAvailable = available;
}

void PluginHost::setProductString(const std::string& product)
{
    std::lock_guard<std::mutex> lock(mutex_);
    state_.productString = product;
}

void PluginHost::clearRecords()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Only what was recorded is reset; the version, strings and time info used as answers are
    // kept.
    state_.automation.clear();
    state_.beginEdits.clear();
    state_.endEdits.clear();
    state_.updateDisplayCount = 0;
    state_.wantMidiCount = 0;
    state_.sizeWindowCount = 0;
    state_.sizeWindowWidth = state_.sizeWindowHeight = 0;
}

#if defined(__SANITIZE_ADDRESS__)
// The plug-ins this host loads draw text through fontconfig, which keeps its
// font caches for the life of the process; sanitizer builds' leak checker
// is told not to report them (it reads this from the executable).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
