// The sound bank is built once the host has sound sources.
