-- Bond properties list.
select * from tbondproperty where 1=1 {conditions} {ordList:fields|order by vc_inter_code}
