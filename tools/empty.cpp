// An empty translation unit for a library whose folder has no code yet.
