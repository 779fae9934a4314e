#include "managers/document_tracks.h"

#include "animation/orvik_track_manager.h"
#include "managers/manager_services.h"

void syncDocumentSegmentSelection() {
    if (OrvikTrackManager* tracks = appTrackManager()) tracks->syncSegmentSelection();
}

void updateDocumentTracksForObjects(const PtrArray<Object*>& objects) {
    if (OrvikTrackManager* tracks = appTrackManager()) tracks->updateTracksForObjects(objects);
}

bool duplicateDocumentSelectedTrack() {
    OrvikTrackManager* tracks = appTrackManager();
    if (!tracks || !tracks->showsRows()) return false;
    tracks->duplicateSelectedTrack();
    return true;
}
