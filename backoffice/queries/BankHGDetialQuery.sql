-- The bonds pledged for one of the caller's interbank repos (l_date, l_fund_id, l_basecombi_id,
-- l_serial_no), with their names.
select a.l_date, a.vc_inter_code, a.l_fund_id, a.l_asset_id, a.c_invest_type, a.en_ratio, a.l_mortagage_amount,
       s.vc_stock_name, a.l_basecombi_id
  from tbankhgregdetail a left join tstockinfo s on s.vc_inter_code = a.vc_inter_code
 where a.l_date = :l_date and a.l_fund_id = :l_fund_id and a.l_basecombi_id = :l_basecombi_id
   and a.l_serial_no = :l_serial_no
   and exists (select 1 from tbankhgregister r where r.l_hg_date = a.l_date and r.l_serial_no = a.l_serial_no
                  and r.l_operator_no = :caller_operator_no)
 order by a.vc_inter_code
