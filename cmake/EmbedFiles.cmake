# kalvenor_embed_clips(target dir): placeholder until the clip embedding lands.
function(kalvenor_embed_clips target dir)
endfunction()
