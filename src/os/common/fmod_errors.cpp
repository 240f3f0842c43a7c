// Texts of the sound library's results, shared by both backends.
#include "os/fmod.h"

namespace {

// Turns a sound library result code into a fixed English sentence. The table is indexed directly
// by the numeric code, so the order of its rows is the mapping: row 0 answers code 0 and the last
// row answers FMOD_ERR_UPDATE. The lookup checks the range before it indexes, and hands out a
// pointer to a string literal, which the caller must neither free nor change.
constexpr const char* resultTexts[] = {
    "No error. ",
    "This operation cannot be used on this kind of object. ",
    "The object is already locked. ",
    "The object is not ready for this operation yet. ",
    "This operation is not supported here. ",
    "This operation is not implemented. ",
    "The library version does not match. ",
    "Something went wrong inside the sound library. ",
    "Out of memory. ",
    "A memory limit was reached. ",
    "No channel could be found to play on. ",
    "The channel was taken over by another sound. ",
    "More channels were asked for than are available. ",
    "The channel group is not usable. ",
    "The channel priority is out of range. ",
    "The file is damaged or cannot be read. ",
    "Seeking in the file failed. ",
    "The end of the file came earlier than expected. ",
    "The file was not found. ",
    "The file is of a kind that was not asked for. ",
    "There is no permission to read the file. ",
    "The file name is not valid. ",
    "The sound format is not recognised. ",
    "The sound data ends too early. ",
    "The number of sound channels in the data is not supported. ",
    "The sample rate of the sound data is not supported. ",
    "A decoder needed for this sound is missing. ",
    "The sound system could not be set up. ",
    "The sound system has already been set up. ",
    "The sound system has not been set up yet. ",
    "This operation needs a software channel. ",
    "This operation needs a hardware channel. ",
    "An invalid object handle was used. ",
    "An invalid parameter was passed. ",
    "The position is outside the sound. ",
    "The speaker setting is not valid. ",
    "The address is not valid. ",
    "The output device is already in use. ",
    "The output buffer could not be made. ",
    "A call to the output driver failed. ",
    "The output device does not accept this format. ",
    "The output device could not be opened. ",
    "The output device has no hardware mixing. ",
    "The output device has no software mixing. ",
    "No output device was found. ",
    "Recording failed. ",
    "The recording device is not usable. ",
    "The effect units could not be connected. ",
    "The effect unit does not accept this format. ",
    "The effect unit was not found. ",
    "The effect unit is running and cannot be changed. ",
    "The effect unit has too many connections. ",
    "The network connection failed. ",
    "A network socket error occurred. ",
    "The network address is not valid. ",
    "The network operation timed out. ",
    "The network server refused access. ",
    "The sound's sub-sounds cannot be used this way. ",
    "The sub-sound is already in use. ",
    "The tag was not found. ",
    "Too many channels are in use. ",
    "The reverb instance is not usable. ",
    "The per-frame update failed. ",
};

// Ties the row count to the enum: the 63 rows need FMOD_ERR_UPDATE to be 62, so a row added or
// dropped alone stops the build. Only the count is checked; two swapped rows would still compile
// and answer with each other's text.
static_assert(sizeof(resultTexts) / sizeof(resultTexts[0]) == FMOD_ERR_UPDATE + 1);

}  // namespace

const char* FMOD_ErrorString(FMOD_RESULT result) {
    // The signed copy lets the next line refuse a code below zero before it can be used as an
    // index.
    int code = static_cast<int>(result);
    // FMOD_ERR_UPDATE itself is still a valid row: 62 passes, while -1 and 63 get the fallback, so
    // the result is never null.
    if (code < 0 || code > FMOD_ERR_UPDATE) return "Unknown error.";
    return resultTexts[code];
}
